// The last picture before a jump of the match clock, dissolving over the new
// one: the noise shifts it a little and eats it away as the fade runs out.
// Shape: (noise shift scale, grain depth, shift noise tiling, grain tiling);
// mix: (shift, how far the fade has run, opacity, unused).
//@constant c0 float4 hash=0x36786b0c
//@constant c1 float4 hash=0x3c58535f
//@constant s0 sampler2D previous
//@constant s1 sampler2D noise
in vec2 texCoord;
void main() {
  vec2 shift = (texture(s1, texCoord * c[0].z).rg - 0.5) * (c[1].x + c[0].x);
  vec3 colour = texture(s0, texCoord + shift).rgb;
  float grain = texture(s1, texCoord * c[0].w).b;
  float alpha = clamp(c[1].z - grain * c[0].y * c[1].y, 0.0, 1.0);
  outColour0 = vec4(colour, alpha);
}
