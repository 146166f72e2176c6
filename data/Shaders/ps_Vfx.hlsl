// Effects: the vertex colour, which carries each piece's fade, times the
// material's diffuse colour.
//@constant c25 float4 hash=0x2fb27882
in vec2 texCoord;
in vec4 colour;
void main() {
  outColour0 = colour * c[25];
}
