// qvl::GaussianBlur_c: a separable seven-tap Gaussian blur. Each pass reads
// one render-target region and writes another, along one direction; two
// passes, across then down, give the full blur.
#pragma once

#include <cstdint>

namespace qvl {

class Material_c;
struct RenderTargetRegion_s;

class GaussianBlur_c {
 public:
  // A material of its own with the plain blur program, and radius 2.
  GaussianBlur_c();
  GaussianBlur_c(const GaussianBlur_c&) = delete;
  GaussianBlur_c& operator=(const GaussianBlur_c&) = delete;
  ~GaussianBlur_c();

  // The blur program with another pixel shader.
  void SetPixelShader(const char* path);
  // The weights of the taps at distance 0 to 3 for the radius, summing to 1
  // over the seven taps. A radius of 0 or less (or not a number) gives an
  // unblurred copy.
  void SetRadius(float radius);
  void Blur(const RenderTargetRegion_s& source, const RenderTargetRegion_s& destination,
            bool vertical);
  // Across from a into b, then down from b into c.
  void BlurTwoPass(const RenderTargetRegion_s& a, const RenderTargetRegion_s& b,
                   const RenderTargetRegion_s& c);

  // Stored from distance 3 down to the centre: (w3, w2, w1, w0).
  const float* GetWeights() const { return m_weights; }
  Material_c* GetMaterial() const { return m_material; }

 private:
  Material_c* m_material = nullptr;
  float m_weights[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace qvl
