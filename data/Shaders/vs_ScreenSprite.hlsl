// Sprites drawn over the screen: positions already in clip space, with the
// texture coordinate and the vertex colour passed on.
out vec2 texCoord;
out vec4 colour;
void main() {
  gl_Position = vec4(inPosition.xyz, 1.0);
  texCoord = inTexCoord0.xy;
  colour = inColour0;
}
