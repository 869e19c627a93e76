/*
 * Starts the runtime, reads the options and then runs one of three modes, the campaign, the batch
 * table or the dialogue, whose exit status goes to EndRun. The branches rely on EndRun not
 * returning: none has an else.
 */
#include <string>
#include <vector>

#include "Batch/batch.h"
#include "Campaign/campaign.h"
#include "KernDos/kerndos.h"
#include "Plot/batchplot.h"
#include "Plot/pictures.h"
#include "Runtime/report.h"
#include "Runtime/start.h"
#include "main/dialog.h"
#include "main/options.h"

int main(int argc, char **argv) {
  RuntimeStart();
  KernDosStart();
  Options options;
  // A status of -1 means go on; 0 (help, version) and 2 (usage error) end the run here.
  if (int status = ParseOptions(argc, argv, options); status >= 0)
    EndRun(status);
  if (options.Campaign)
    EndRun(RunCampaign({options.CampaignFile, Threads(options), options.Refraction,
                        options.RefractionAir, options.MinimumAngle, options.SchoolsFile,
                        options.PairsFile, options.HasPlot ? options.PlotFile : ""}));
  if (options.Batch) {
    // The picture of the rows the table gave, after its last row (or a failure) is out.
    std::vector<double> radii;
    std::vector<std::string> names;
    int status =
        RunBatch({options.BatchFile, Threads(options), options.HasUncertainty, options.Uncertainty,
                  options.HasPlot ? &radii : nullptr, options.HasPlot ? &names : nullptr,
                  kStripNames, options.Refraction, options.RefractionAir});
    if (options.HasPlot) {
      // A table has one picture, so %n in the name becomes 1.
      const std::string name = PictureFileName(options.PlotFile, 1);
      if (int error = WritePicture(name, BatchSvg(radii, names))) {
        ReportPictureError(name, error);
        // Replaces RunBatch's status, even a 0.
        status = 1;
      }
    }
    EndRun(status);
  }
  int status;
  {
    DialogState dialog;  // its texts are released before the run ends
    status = RunDialog(options, dialog);
  }
  EndRun(status);
}
