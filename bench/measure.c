// measure: wall time and peak memory of programs run side by side.
//
// measure RUNS JOB [-- JOB ...], JOB = MODE IN OUT PROGRAM [ARG ...]
// Runs every job RUNS times, round robin (job 1, job 2, ..., job 1, ...), so that the
// machine's drift falls on all of them alike, after one untimed warm-up round.
// MODE "file": standard input is the file IN, standard output the file OUT (truncated).
// MODE "pipe": IN is fed through a pipe by a child of this program, and the output goes
// through a pipe to a child that reads and drops it; OUT is not used. A program must end
// with status 0, or with N where MODE is "file/N" or "pipe/N".
// The time of a run spans from before the first fork to the end of the last child, so
// both modes count the same work for every job. One line per job on standard output:
//   median_seconds minimum_seconds peak_rss_kib output_bytes paired_ratio cpu_seconds
//   paired_cpu_ratio
// paired_ratio is the median over the rounds of this job's time over job 1's in the same
// round: the drift of a shared machine falls on both halves of each quotient alike.
// cpu_seconds is the median of the program's own processor time (user and system, of all
// its threads: wait4), which a crowded machine stretches less than the wall clock;
// paired_cpu_ratio its quotients' median as for the time.
// output_bytes is the size of OUT after the last run (file mode) or what the pipe carried.
// peak_rss_kib is ru_maxrss (wait4) of one more, untimed run from a forked child, input
// from IN and output to OUT (or /dev/null for "pipe"). A child's ru_maxrss includes the
// memory of the process image it replaced: posix_spawn shares this program's whole
// image (about 1.4 MiB would hide a small program's figure), a forked copy only what
// this program has written.
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

struct Job {
  int pipe;
  int status;  // the exit status the program must end with
  const char *in, *out;
  char **argv;
  double *seconds;
  double *cpu;  // the program's processor seconds, run by run
  long peakKib;
  long long outputBytes;
};

static void Fail(const char *what) {
  perror(what);
  exit(2);
}

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static void WaitFor(pid_t pid, struct rusage *usage, const char *name, int expected) {
  int status;
  while (wait4(pid, &status, 0, usage) < 0)
    if (errno != EINTR)
      Fail("wait4");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != expected)
    fprintf(stderr, "measure: %s ended with status 0x%x\n", name, status), exit(2);
}

// Closes every descriptor above standard error except keep.
static void CloseAllBut(int keep1, int keep2) {
  for (int fd = 3; fd < 64; ++fd)
    if (fd != keep1 && fd != keep2)
      close(fd);
}

// Copies the file to the pipe, then closes it.
static pid_t StartFeeder(const char *path, int pipeEnd) {
  pid_t pid = fork();
  if (pid < 0)
    Fail("fork");
  if (pid == 0) {
    CloseAllBut(pipeEnd, -1);
    int fd = open(path, O_RDONLY);
    if (fd < 0)
      _exit(3);
    static char block[1 << 16];
    ssize_t n;
    while ((n = read(fd, block, sizeof block)) > 0)
      for (ssize_t done = 0; done < n;) {
        ssize_t w = write(pipeEnd, block + done, (size_t)(n - done));
        if (w < 0)
          _exit(errno == EPIPE ? 0 : 3);
        done += w;
      }
    _exit(0);
  }
  return pid;
}

// Reads the pipe to its end and reports the byte count through countEnd.
static pid_t StartDrainer(int pipeEnd, int countEnd) {
  pid_t pid = fork();
  if (pid < 0)
    Fail("fork");
  if (pid == 0) {
    CloseAllBut(pipeEnd, countEnd);
    static char block[1 << 16];
    long long total = 0;
    ssize_t n;
    while ((n = read(pipeEnd, block, sizeof block)) != 0)
      if (n > 0)
        total += n;
      else if (errno != EINTR)
        _exit(3);
    if (write(countEnd, &total, sizeof total) != sizeof total)
      _exit(3);
    _exit(0);
  }
  return pid;
}

static void RunOnce(struct Job *job, double *seconds, double *cpu) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  struct rusage usage;
  pid_t program, feeder = 0, drainer = 0;
  int input[2], output[2], count[2];
  double start = Now();
  if (job->pipe) {
    if (pipe2(input, O_CLOEXEC) || pipe2(output, O_CLOEXEC) || pipe2(count, O_CLOEXEC))
      Fail("pipe");
    feeder = StartFeeder(job->in, input[1]);
    drainer = StartDrainer(output[0], count[1]);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, job->in, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, job->out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  int error = posix_spawnp(&program, job->argv[0], &actions, NULL, job->argv, environ);
  if (error)
    errno = error, Fail(job->argv[0]);
  if (job->pipe) {
    close(input[0]), close(input[1]), close(output[0]), close(output[1]), close(count[1]);
  }
  WaitFor(program, &usage, job->argv[0], job->status);
  if (job->pipe) {
    WaitFor(feeder, NULL, "feeder", 0);
    WaitFor(drainer, NULL, "drainer", 0);
  }
  *seconds = Now() - start;
  *cpu = (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec * 1e-6 +
         (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec * 1e-6;
  posix_spawn_file_actions_destroy(&actions);
  if (job->pipe) {
    if (read(count[0], &job->outputBytes, sizeof job->outputBytes) != sizeof job->outputBytes)
      Fail("drainer");
    close(count[0]);
  } else {
    struct stat st;
    job->outputBytes = stat(job->out, &st) == 0 ? (long long)st.st_size : -1;
  }
}

static void MeasureMemory(struct Job *job) {
  pid_t pid = fork();
  if (pid < 0)
    Fail("fork");
  if (pid == 0) {
    int in = open(job->in, O_RDONLY);
    int out = open(job->pipe ? "/dev/null" : job->out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0)
      _exit(3);
    CloseAllBut(-1, -1);
    execvp(job->argv[0], job->argv);
    _exit(3);
  }
  struct rusage usage;
  WaitFor(pid, &usage, job->argv[0], job->status);
  job->peakKib = usage.ru_maxrss;
}

static int CompareDoubles(const void *a, const void *b) {
  double x = *(const double *)a, y = *(const double *)b;
  return (x > y) - (x < y);
}

// Sorts the values in place.
static double Median(double *values, int n) {
  qsort(values, (size_t)n, sizeof(double), CompareDoubles);
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int main(int argc, char **argv) {
  if (argc < 6) {
    fprintf(stderr, "usage: measure RUNS MODE IN OUT PROGRAM [ARG ...] [-- MODE IN OUT ...]\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  int runs = atoi(argv[1]);
  if (runs < 1)
    runs = 1;
  struct Job jobs[16];
  int jobCount = 0;
  for (int i = 2; i < argc;) {
    if (jobCount == 16 || argc - i < 4)
      fprintf(stderr, "measure: bad job list\n"), exit(2);
    struct Job *job = &jobs[jobCount++];
    job->pipe = strncmp(argv[i], "pipe", 4) == 0;
    const char *status = strchr(argv[i], '/');
    job->status = status ? atoi(status + 1) : 0;
    job->in = argv[i + 1];
    job->out = argv[i + 2];
    job->argv = &argv[i + 3];
    job->peakKib = 0;
    job->outputBytes = 0;
    job->seconds = calloc((size_t)runs, sizeof(double));
    job->cpu = calloc((size_t)runs, sizeof(double));
    int end = i + 3;
    while (end < argc && strcmp(argv[end], "--") != 0)
      ++end;
    argv[end < argc ? end : argc] = NULL;
    i = end + 1;
  }
  double ignored, ignoredCpu;
  for (int j = 0; j < jobCount; ++j)
    RunOnce(&jobs[j], &ignored, &ignoredCpu);
  for (int r = 0; r < runs; ++r)
    for (int j = 0; j < jobCount; ++j)
      RunOnce(&jobs[j], &jobs[j].seconds[r], &jobs[j].cpu[r]);
  for (int j = 0; j < jobCount; ++j)
    MeasureMemory(&jobs[j]);
  double *ratios = calloc((size_t)runs * (size_t)jobCount, sizeof(double));
  double *cpuRatios = calloc((size_t)runs * (size_t)jobCount, sizeof(double));
  for (int j = 0; j < jobCount; ++j)
    for (int r = 0; r < runs; ++r) {
      ratios[j * runs + r] = jobs[j].seconds[r] / jobs[0].seconds[r];
      cpuRatios[j * runs + r] = jobs[j].cpu[r] / jobs[0].cpu[r];
    }
  for (int j = 0; j < jobCount; ++j) {
    struct Job *job = &jobs[j];
    double median = Median(job->seconds, runs);
    printf("%.9f %.9f %ld %lld %.6f %.6f %.6f\n", median, job->seconds[0], job->peakKib,
           job->outputBytes, Median(ratios + j * runs, runs), Median(job->cpu, runs),
           Median(cpuRatios + j * runs, runs));
  }
  return 0;
}
