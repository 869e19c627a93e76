// Vektor: a vector of three doubles.
//
// MakeVektor sets the components; AddVektor and ScaleVektor round each component of the
// sum or the product from extended precision to double once; DotVektor sums
// (X*X' + Y*Y') + Z*Z' in extended precision and rounds once. Operands are copies, so a
// target may be one of them. Nothing is checked: with components and factors of magnitude
// at most 1 nothing can fault. (The vector kept its length once; nothing read it.)
#pragma once

struct Vektor {
  double X;
  double Y;
  double Z;
};

void MakeVektor(Vektor &target, double x, double y, double z);
void AddVektor(Vektor a, Vektor b, Vektor &c);
void ScaleVektor(Vektor &target, double factor);
double DotVektor(Vektor a, Vektor b);
