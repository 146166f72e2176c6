// The simple glass walls: a pale blue-green glass, brighter on the tops and
// toward the bottom of each wall, in the material's diffuse colour.
//@constant c25 float4 hash=0x2fb27882
in vec3 worldNormal;
in vec2 texCoord;
void main() {
  vec3 normal = normalize(worldNormal);
  float top = clamp(normal.y, 0.0, 1.0);
  float shade = 0.55 + 0.3 * top + 0.15 * texCoord.y;
  vec3 glass = vec3(0.55, 0.8, 0.85) * shade;
  outColour0 = vec4(glass * c[25].rgb, mix(0.45, 0.8, top) * c[25].a);
}
