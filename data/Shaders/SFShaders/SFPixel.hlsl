// The pixel stage of the UI renderer's shaders. Each generated file defines
// what it draws before it includes this source:
//   VCOL      the vertex colour (alone, or times the texture)
//   TEXTURE   the first texture
//   TEXTURE2  the second texture, blended over the first by the blue factor
//   EALPHA    the extra alpha factor, for textured fills
//   CXFORM    the colour transform the vertex stage hands on
//   MUL       the multiply blend: the colour fades to white as alpha falls
//   A8        an alpha-only texture tinted by the vertex colour, always
//             through the colour transform
// With none of them (the mask shapes) nothing shows.
in vec2 texCoord;
in vec4 colour;
in vec4 factors;
in vec4 cxMul;
in vec4 cxAdd;
void main() {
  vec4 col = vec4(0.0);
#if defined(A8)
  col = vec4(colour.rgb, colour.a * texture(s0, texCoord).a);
#elif defined(TEXTURE2)
  col = mix(texture(s0, texCoord), texture(s1, texCoord), factors.b);
#elif defined(TEXTURE)
  col = texture(s0, texCoord);
#ifdef VCOL
  col *= colour;
#endif
#elif defined(VCOL)
  col = colour;
#endif
#if defined(TEXTURE) && defined(EALPHA)
  col.a *= factors.a;
#endif
#if defined(TEXTURE) && (defined(CXFORM) || defined(A8))
  col = clamp(col * cxMul + cxAdd, 0.0, 1.0);
#endif
#if defined(TEXTURE) && defined(MUL)
  col.rgb = mix(vec3(1.0), col.rgb, col.a);
#endif
  outColour0 = col;
}
