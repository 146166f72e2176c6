// The composite quad: the glow region's coordinates first, the scene's
// second.
out vec2 glowCoord;
out vec2 sceneCoord;
void main() {
  gl_Position = vec4(inPosition.xy, 0.0, 1.0);
  glowCoord = inTexCoord0.xy;
  sceneCoord = inTexCoord1.xy;
}
