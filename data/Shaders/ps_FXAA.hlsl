// Fast approximate anti-aliasing of the composited picture: where the luma
// of the four diagonal neighbours shows an edge, the pixel is blended along
// the edge's direction, within the local luma range.
//@constant c0 float4 recipScreenSize
//@constant s0 sampler2D picture
in vec2 texCoord;
float luma(vec3 colour) {
  return dot(colour, vec3(0.299, 0.587, 0.114));
}
void main() {
  vec2 texel = c[0].xy;
  vec3 centre = texture(s0, texCoord).rgb;
  float lumaNW = luma(texture(s0, texCoord + vec2(-1.0, -1.0) * texel).rgb);
  float lumaNE = luma(texture(s0, texCoord + vec2(1.0, -1.0) * texel).rgb);
  float lumaSW = luma(texture(s0, texCoord + vec2(-1.0, 1.0) * texel).rgb);
  float lumaSE = luma(texture(s0, texCoord + vec2(1.0, 1.0) * texel).rgb);
  float lumaM = luma(centre);
  float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
  float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));
  vec2 direction = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)),
                        (lumaNW + lumaSW) - (lumaNE + lumaSE));
  float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * 0.03125, 0.0078125);
  float scale = 1.0 / (min(abs(direction.x), abs(direction.y)) + reduce);
  direction = clamp(direction * scale, vec2(-8.0), vec2(8.0)) * texel;
  vec3 near = 0.5 * (texture(s0, texCoord + direction * (1.0 / 3.0 - 0.5)).rgb +
                     texture(s0, texCoord + direction * (2.0 / 3.0 - 0.5)).rgb);
  vec3 far = near * 0.5 + 0.25 * (texture(s0, texCoord - direction * 0.5).rgb +
                                  texture(s0, texCoord + direction * 0.5).rgb);
  float lumaFar = luma(far);
  outColour0 = vec4((lumaFar < lumaMin || lumaFar > lumaMax) ? near : far, 1.0);
}
