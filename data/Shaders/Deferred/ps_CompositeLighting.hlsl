// The surface colours times the accumulated light. The alpha is how much
// a pixel glows, which the glow pass reads from "Main".
//@constant s0 sampler2D albedos
//@constant s1 sampler2D lighting
in vec2 texCoord;
in vec3 viewRay;
void main() {
  vec4 albedo = texture(s0, texCoord);
  outColour0 = vec4(albedo.rgb * texture(s1, texCoord).rgb, albedo.a);
}
