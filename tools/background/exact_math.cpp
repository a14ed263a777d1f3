// Range reduction and short series; accurate to far better than one colour step, and exact in
// the sense that matters here: the same bits everywhere.
#include "tools/background/exact_math.h"

namespace background {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr double kLn2 = 0.69314718055994530942;

// Sine on [-pi/2, pi/2] by its Taylor series to x^17.
double SineNear(double x) {
  const double x2 = x * x;
  double term = x;
  double sum = x;
  for (int n = 1; n <= 8; ++n) {
    term = -term * x2 / ((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

// Truncation toward zero without the library; |x| stays small in our drawing.
long long Whole(double x) { return static_cast<long long>(x); }

}  // namespace

double Sine(double x) {
  // Into [-pi, pi], then fold into [-pi/2, pi/2].
  x -= kTwoPi * static_cast<double>(Whole(x / kTwoPi));
  if (x > kPi) x -= kTwoPi;
  if (x < -kPi) x += kTwoPi;
  if (x > kPi / 2) x = kPi - x;
  if (x < -kPi / 2) x = -kPi - x;
  return SineNear(x);
}

double Cosine(double x) { return Sine(x + kPi / 2); }

double Exp(double x) {
  if (x < -700) return 0;
  // x = k ln 2 + r with |r| <= ln 2 / 2; e^r by its series, then k halvings or doublings.
  long long k = Whole(x / kLn2 + (x < 0 ? -0.5 : 0.5));
  const double r = x - static_cast<double>(k) * kLn2;
  double term = 1;
  double sum = 1;
  for (int n = 1; n <= 18; ++n) {
    term = term * r / n;
    sum += term;
  }
  for (; k > 0; --k) sum *= 2;
  for (; k < 0; ++k) sum /= 2;
  return sum;
}

}  // namespace background
