// The simple glass walls: position and normal through the object's world
// and the camera's view-projection, with the texture coordinate passed on.
//@constant c16 float4x4 hash=0x97ccb0e8
//@constant c32 float4x4 hash=0x80d6fafb
out vec3 worldNormal;
out vec2 texCoord;
void main() {
  mat4 viewProjection = mat4(c[16], c[17], c[18], c[19]);
  mat4 world = mat4(c[32], c[33], c[34], c[35]);
  gl_Position = vec4(inPosition.xyz, 1.0) * world * viewProjection;
  worldNormal = (vec4(inNormal, 0.0) * world).xyz;
  texCoord = inTexCoord0.xy;
}
