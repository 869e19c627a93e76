// The six values of one pass: as typed (degrees and km), and as the computation takes them
// (radians).
#pragma once

// The six in their order, for code that goes through all of them.
enum class Field { Azimuth1, Altitude1, Azimuth2, Altitude2, Distance, Declination };

inline constexpr Field kFields[] = {Field::Azimuth1,  Field::Altitude1, Field::Azimuth2,
                                    Field::Altitude2, Field::Distance,  Field::Declination};
inline constexpr int kFieldCount = sizeof kFields / sizeof kFields[0];

// As the user gives them: the five angles in degrees, the distance along the surface in km.
struct TypedObservation {
  double Azimuth1;   // degrees from the south, positive toward the west
  double Altitude1;  // degrees above the horizon
  double Azimuth2;
  double Altitude2;
  double Distance;     // km
  double Declination;  // degrees, north positive
};

// The same with the angles in radians; only ObservationInRadians makes one.
struct Observation {
  double Azimuth1;  // radians
  double Altitude1;
  double Azimuth2;
  double Altitude2;
  double Distance;  // km
  double Declination;
};

// The observation as the computation takes it: in degrees (as typed, or the altitudes as
// the shadows gave them), for the checks of impossible values and the details, and in
// radians, for the triangles and the pictures.
struct TakenObservation {
  TypedObservation Degrees;
  Observation Radians;
};

// What the user may know besides: the sites' latitudes roughly, in degrees, for the choice
// between two triangles. A site without one (Has1, Has2 false) is left to the default choice.
struct ApproxLatitudes {
  bool Has1 = false;
  bool Has2 = false;
  double Latitude1 = 0.0;  // degrees, north positive
  double Latitude2 = 0.0;
};

// The value of one field, by its name.
double &FieldValue(TypedObservation &typed, Field field);
double FieldValue(const TypedObservation &typed, Field field);

// The extended product by the degree, rounded once.
double Radians(double degrees);
// The extended quotient by the degree, rounded once.
double Degrees(double radians);
// An azimuth beyond +-180 degrees first reduced to the same direction in (-180, 180],
// exactly, so one direction gives one answer; then Radians. Other angles are not reduced.
double AzimuthRadians(double degrees);
Observation ObservationInRadians(const TypedObservation &typed);
// Both, the radians made once, for the computation and whatever reads what it took.
TakenObservation TakeObservation(const TypedObservation &typed);
