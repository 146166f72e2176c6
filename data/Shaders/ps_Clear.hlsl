// The clear quad's colour.
//@constant c0 float4 clearColour
void main() {
  outColour0 = c[0];
}
