// The zones on the ground: the vertex colour times the material's diffuse
// colour, kept translucent so that the floor and the units show through. A
// wall (0 < mode < 1, mode = 1 / its height) glows at its foot and fades out
// quickly towards its top; a linked zone (mode 1) shows diagonal stripes; a
// flat fill (mode 0) is faint inside and brighter along its edges.
//@constant c25 float4 hash=0x2fb27882
in vec2 texCoord;
in vec4 colour;
in vec2 zone;
void main() {
  vec4 tint = colour * c[25];
  float mode = zone.x;
  float alpha = tint.a;
  if (mode > 0.0 && mode < 0.999) {
    float up = clamp((zone.y - 1.1) * mode, 0.0, 1.0);
    alpha *= 0.5 * pow(1.0 - up, 16.0);
  } else if (mode >= 0.999) {
    float stripe = step(0.5, fract((texCoord.x + texCoord.y) * 8.0));
    alpha *= 0.6 + 0.4 * stripe;
  } else {
    vec2 edge = min(texCoord, 1.0 - texCoord);
    alpha *= 0.2 + 0.25 * (1.0 - smoothstep(0.0, 0.06, min(edge.x, edge.y)));
  }
  outColour0 = vec4(tint.rgb, alpha);
}
