// A unit's view cone: the vertex colour times the material's diffuse
// colour, faded out over the last stretch of the view distance, with a
// faint ring running outwards with the playback time. "g_Position" holds
// (-origin, 1) / fade distance and "g_RangeSqr" (view distance - fade
// distance) / fade distance, so that d = |p - origin| / fade distance is
// below g_RangeSqr where the cone is whole and g_RangeSqr + 1 where it ends.
//@constant c25 float4 hash=0x2fb27882
//@constant c8 float g_Time
//@constant c9 float4 g_Position
//@constant c10 float g_RangeSqr
in vec3 worldPosition;
in vec2 texCoord;
in vec4 colour;
void main() {
  float d = length(worldPosition * c[9].w + c[9].xyz);
  float fade = clamp(c[10].x + 1.0 - d, 0.0, 1.0);
  float ring = 0.85 + 0.15 * sin((d - c[8].x) * 6.2831853);
  vec4 tint = colour * c[25];
  outColour0 = vec4(tint.rgb, tint.a * fade * ring);
}
