// The map preview's composite: the scene with its glow through the colour
// grading, blended from the previous preview while a new level comes in
// (crossFade 1: only the previous one, 0: only the new one).
//@constant c0 float4x4 colourTransform
//@constant c4 float4 glowIntensity
//@constant c5 float4 crossFade
//@constant s0 sampler2D glow
//@constant s1 sampler2D scene
//@constant s3 sampler2D previous
in vec2 glowCoord;
in vec2 sceneCoord;
void main() {
  vec3 colour = texture(s1, sceneCoord).rgb + texture(s0, glowCoord).rgb * c[4].x;
  mat4 grading = mat4(c[0], c[1], c[2], c[3]);
  vec3 graded = (vec4(colour, 1.0) * grading).rgb;
  vec3 previous = texture(s3, sceneCoord).rgb;
  outColour0 = vec4(mix(graded, previous, clamp(c[5].x, 0.0, 1.0)), 1.0);
}
