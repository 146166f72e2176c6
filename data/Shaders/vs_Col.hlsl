// Debug lines: world-space positions through the camera's view-projection,
// with the vertex colour passed on.
//@constant c16 float4x4 hash=0x97ccb0e8
out vec4 colour;
void main() {
  mat4 viewProjection = mat4(c[16], c[17], c[18], c[19]);
  gl_Position = vec4(inPosition.xyz, 1.0) * viewProjection;
  colour = inColour0;
}
