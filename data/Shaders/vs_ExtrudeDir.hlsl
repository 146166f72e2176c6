// The shadow volume of the directional light: as for a point light, but the
// copies with w = 1 go to infinity along the light's direction, the
// opposite of the light vector.
//@constant c16 float4x4 hash=0x97ccb0e8
//@constant c32 float4x4 hash=0x80d6fafb
//@constant c0 float4 hash=0x9e95a9da
void main() {
  mat4 viewProjection = mat4(c[16], c[17], c[18], c[19]);
  mat4 world = mat4(c[32], c[33], c[34], c[35]);
  vec4 position = vec4(inPosition.xyz, 1.0) * world;
  if (inPosition.w > 0.5) position = vec4(-c[0].xyz, 0.0);
  gl_Position = position * viewProjection;
}
