// Effects drawn from a sprite sheet: the sheet's texel times the vertex
// colour, which carries each piece's fade, times the material's diffuse
// colour.
//@constant c25 float4 hash=0x2fb27882
//@constant s0 sampler2D sheet
in vec2 texCoord;
in vec4 colour;
void main() {
  outColour0 = texture(s0, texCoord) * colour * c[25];
}
