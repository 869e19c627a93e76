// Vektor: a vector of three doubles that carries its length.
//
// MakeVektor and AddVektor set Betrag to sqrt((X*X + Y*Y) + Z*Z), summed in extended
// precision and rounded once; ScaleVektor scales Betrag with the components and keeps it
// non-negative; DotVektor ignores Betrag. Operands are copies, so a target may be one of
// them. Nothing is checked: with components and factors of magnitude at most 1 nothing
// can fault.
#pragma once

struct Vektor {
  double Betrag;
  double X;
  double Y;
  double Z;
};

void MakeVektor(Vektor &target, double x, double y, double z);
void AddVektor(Vektor a, Vektor b, Vektor &c);
void ScaleVektor(Vektor &target, double factor);
double DotVektor(Vektor a, Vektor b);
