// A point light added where no shadow volume covers the pixel, fading to
// nothing at its radius.
#include "DeferredLight.hlsl"
//@constant c3 float4 hash=0xbb0b24bf
//@constant c4 float4 hash=0xf5c7db12
//@constant c5 float4 hash=0xf6e45f71
void main() {
  vec2 uv = screenCoord();
  vec3 toLight = c[3].xyz - viewPosition(uv);
  float distanceSquared = dot(toLight, toLight);
  float fade = clamp(1.0 + c[5].x * distanceSquared / max(c[4].x, 1e-6), 0.0, 1.0);
  float lit = max(dot(viewNormal(uv), toLight * inversesqrt(max(distanceSquared, 1e-12))), 0.0);
  outColour0 = vec4(c[2].rgb * lit * fade, 0.0);
}
