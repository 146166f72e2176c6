// Effects: the generated quads and strips of the effects, built in world
// space, through the object's world and the camera's view-projection, with
// the texture coordinate and the vertex colour passed on.
//@constant c16 float4x4 hash=0x97ccb0e8
//@constant c32 float4x4 hash=0x80d6fafb
out vec2 texCoord;
out vec4 colour;
void main() {
  mat4 viewProjection = mat4(c[16], c[17], c[18], c[19]);
  mat4 world = mat4(c[32], c[33], c[34], c[35]);
  gl_Position = vec4(inPosition.xyz, 1.0) * world * viewProjection;
  texCoord = inTexCoord0.xy;
  colour = inColour0;
}
