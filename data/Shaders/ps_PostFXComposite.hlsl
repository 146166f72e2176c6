// The scene with its blurred glow added, through the colour-grading matrix.
//@constant c0 float4x4 colourTransform
//@constant c4 float4 glowIntensity
//@constant s0 sampler2D glow
//@constant s1 sampler2D scene
in vec2 glowCoord;
in vec2 sceneCoord;
void main() {
  vec3 colour = texture(s1, sceneCoord).rgb + texture(s0, glowCoord).rgb * c[4].x;
  mat4 grading = mat4(c[0], c[1], c[2], c[3]);
  outColour0 = vec4((vec4(colour, 1.0) * grading).rgb, 1.0);
}
