// A screen quad that shows a texture as it is: positions already in clip
// space, with the texture coordinate passed on.
out vec2 texCoord;
void main() {
  gl_Position = vec4(inPosition.xy, 0.0, 1.0);
  texCoord = inTexCoord0.xy;
}
