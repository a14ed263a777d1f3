// Sine and exponential from + - * / alone, so that the picture comes out bit for bit the same on any
// machine and libm; the generator's drawing needs nothing else beyond std::sqrt (correctly rounded).
#pragma once

namespace background {

double Sine(double x);
double Cosine(double x);
double Exp(double x);

}  // namespace background
