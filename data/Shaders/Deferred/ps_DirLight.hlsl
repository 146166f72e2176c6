// The directional light added where no shadow volume covers the pixel.
#include "DeferredLight.hlsl"
//@constant c3 float4 hash=0xc13ccb78
void main() {
  vec2 uv = screenCoord();
  float lit = max(dot(viewNormal(uv), -normalize(c[3].xyz)), 0.0);
  outColour0 = vec4(c[2].rgb * lit, 0.0);
}
