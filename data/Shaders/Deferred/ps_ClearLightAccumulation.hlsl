// Starts the light accumulation: the ambient colour plus the two directional
// lights on the stored normal. The sky, where nothing was drawn, gets a
// light of one, so that it shows the clear colour as the forward frame does.
//@constant c0 float4 ambientNear
//@constant c1 float4 lightDir0
//@constant c2 float4 lightColour0
//@constant c3 float4 lightDir1
//@constant c4 float4 lightColour1
//@constant s0 sampler2D depth
//@constant s1 sampler2D normals
in vec2 texCoord;
in vec3 viewRay;
void main() {
  vec3 normal = texture(s1, texCoord).xyz * 2.0 - 1.0;
  if (texture(s0, texCoord).r >= 1.0) {
    outColour0 = vec4(1.0);
    return;
  }
  vec3 light = c[0].rgb;
  light += c[2].rgb * max(dot(normal, -c[1].xyz), 0.0);
  light += c[4].rgb * max(dot(normal, -c[3].xyz), 0.0);
  outColour0 = vec4(light, 1.0);
}
