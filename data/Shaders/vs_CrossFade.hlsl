// The cross-fade quad over the whole screen, with its texture coordinate.
out vec2 texCoord;
void main() {
  gl_Position = vec4(inPosition.xy, 0.0, 1.0);
  texCoord = inTexCoord0.xy;
}
