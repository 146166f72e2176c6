// The space blast: a column of light, brightest at the floor, whose bands
// rise with the effect's time ("g_Time", seconds), in the vertex colour
// times the material's diffuse colour. The texture coordinate v runs from
// 0 at the top of a face to 0.95 at the floor.
//@constant c25 float4 hash=0x2fb27882
//@constant c8 float g_Time
in vec2 texCoord;
in vec4 colour;
void main() {
  float floorGlow = clamp(texCoord.y / 0.95, 0.0, 1.0);
  float band = 0.5 + 0.5 * sin((texCoord.y * 4.0 + c[8].x * 3.0) * 6.2831853);
  vec4 tint = colour * c[25];
  outColour0 = vec4(tint.rgb, tint.a * floorGlow * mix(0.5, 1.0, band));
}
