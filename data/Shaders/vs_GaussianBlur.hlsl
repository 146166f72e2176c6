// A blur pass's screen quad: clip-space positions with the source region's
// texture coordinates.
out vec2 texCoord;
void main() {
  gl_Position = vec4(inPosition.xy, 0.0, 1.0);
  texCoord = inTexCoord0.xy;
}
