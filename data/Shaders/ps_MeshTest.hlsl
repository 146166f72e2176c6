// A test mesh: its texture lit by one direction and an ambient term.
#include "Lighting.hlsl"
//@constant s0 sampler2D diffuseMap
in vec3 worldNormal;
in vec2 texCoord;
void main() {
  vec4 colour = texture(s0, texCoord);
  outColour0 = vec4(colour.rgb * directionalLight(normalize(worldNormal)), colour.a);
}
