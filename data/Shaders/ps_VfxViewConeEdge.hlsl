// The outline of a unit's view cone: the vertex colour times the
// material's diffuse colour, faded out with distance as the cone is
// ("g_Position" and "g_RangeSqr" as for the cone).
//@constant c25 float4 hash=0x2fb27882
//@constant c9 float4 g_Position
//@constant c10 float g_RangeSqr
in vec3 worldPosition;
in vec2 texCoord;
in vec4 colour;
void main() {
  float d = length(worldPosition * c[9].w + c[9].xyz);
  vec4 tint = colour * c[25];
  outColour0 = vec4(tint.rgb, tint.a * clamp(c[10].x + 1.0 - d, 0.0, 1.0));
}
