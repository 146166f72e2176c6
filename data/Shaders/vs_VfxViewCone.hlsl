// A unit's view cone: the cone's triangles and edge lines through the
// object's world and the camera's view-projection, with the world position
// for the fade with distance, the texture coordinate and the vertex colour.
//@constant c16 float4x4 hash=0x97ccb0e8
//@constant c32 float4x4 hash=0x80d6fafb
out vec3 worldPosition;
out vec2 texCoord;
out vec4 colour;
void main() {
  mat4 viewProjection = mat4(c[16], c[17], c[18], c[19]);
  mat4 world = mat4(c[32], c[33], c[34], c[35]);
  vec4 position = vec4(inPosition.xyz, 1.0) * world;
  gl_Position = position * viewProjection;
  worldPosition = position.xyz;
  texCoord = inTexCoord0.xy;
  colour = inColour0;
}
