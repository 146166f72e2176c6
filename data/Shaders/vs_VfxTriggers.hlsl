// The zones on the ground: the generated quads in world space through the
// object's world and the camera's view-projection. The position's fourth
// value tells what a vertex belongs to (0 a flat fill, 1 / H a wall H
// high, 1 a linked zone); it goes on to the pixels with the height above
// the ground, the texture coordinate and the vertex colour.
//@constant c16 float4x4 hash=0x97ccb0e8
//@constant c32 float4x4 hash=0x80d6fafb
out vec2 texCoord;
out vec4 colour;
out vec2 zone;
void main() {
  mat4 viewProjection = mat4(c[16], c[17], c[18], c[19]);
  mat4 world = mat4(c[32], c[33], c[34], c[35]);
  gl_Position = vec4(inPosition.xyz, 1.0) * world * viewProjection;
  texCoord = inTexCoord0.xy;
  colour = inColour0;
  zone = vec2(inPosition.w, inPosition.y);
}
