// Screen vignette: a frame of four bands over the screen's edge. The mesh's outer ring (texture
// coordinate 0) sits on the screen's corners; the inner ring (1) moves inward by _Width of the
// screen's shorter side, so the bands are equally thick on every edge (_Ratio is width / height,
// _Vertical 1 for portrait screens). Across a band the colour eases (smoothstep) from the texture's
// first texel column (the inner edge, u = 0) to its last (the screen's edge, u = 1), is multiplied by
// _Tint and fades by the same smoothstep toward the inner edge; strength _Transparency, blending
// _BlendSrc / _BlendDst. The texture's two ends are read per vertex, so a pixel samples nothing (the
// band covers half the screen).
#pragma queue Overlay
#pragma blend _BlendSrc _BlendDst
#pragma zwrite off
#pragma ztest always
#pragma cull off
#pragma property _MainTex texture white
#pragma property _Tint color 0 0 0 0
#pragma property _Ratio float 1
#pragma property _Width float 0
#pragma property _Transparency float 1
#pragma property _BlendSrc int 5
#pragma property _BlendDst int 10
#pragma property _Vertical int 1

uniform sampler2D _MainTex;
uniform vec4 _Tint;
uniform float _Ratio;
uniform float _Width;
uniform float _Transparency;
uniform int _Vertical;
uniform int _BlendSrc;
uniform int _BlendDst;

#section vertex
out float v_Edge;
// The band's colour at its inner edge, and what it gains toward the screen's edge, with the tint and
// the strength applied: a pixel only eases and adds.
flat out vec4 v_Base;
flat out vec4 v_Gain;

// How far in from the inner edge (as a share of the band) the band is too faint to change a pixel of
// 8 bits: blended by its alpha, a colour of alpha under half a step leaves every pixel as it was, so the
// inner ring moves out to where the alpha reaches that (v_Inner keeps its value at every pixel left).
// Only for the usual alpha blend (source alpha, one minus source alpha), and while the alpha grows
// toward the screen's edge.
float FaintInnerPart(float innerAlpha, float outerAlpha)
{
    float strength = _Transparency * _Tint.a;
    float grow = outerAlpha - innerAlpha;
    if (_BlendSrc != 5 || _BlendDst != 10 || strength <= 0.0 || innerAlpha < 0.0 || grow < 0.0) return 0.0;
    // alpha = strength * (innerAlpha + grow * e) * e with e the eased position: solve it for half a step.
    float c = 0.5 / 255.0 / strength;
    float e = grow > 1e-6 ? (sqrt(innerAlpha * innerAlpha + 4.0 * grow * c) - innerAlpha) / (2.0 * grow)
                          : (innerAlpha > 0.0 ? c / innerAlpha : 1.0);
    if (e >= 1.0) return 0.0;  // faint all the way: drawn whole (and left unchanged by the blend)
    // The position whose smoothstep is e, a little short of it to stay on the safe side.
    return max(0.5 - sin(asin(1.0 - 2.0 * e) / 3.0) - 0.002, 0.0);
}

void main()
{
    ivec2 size = textureSize(_MainTex, 0);
    vec4 innerColor = texelFetch(_MainTex, ivec2(0, size.y / 2), 0);
    vec4 outerColor = texelFetch(_MainTex, ivec2(size.x - 1, size.y / 2), 0);
    float inner = a_TexCoord0.x;
    if (inner > 0.5) inner = 1.0 - FaintInnerPart(innerColor.a, outerColor.a);
    vec2 band = _Vertical == 1 ? vec2(_Width, _Width * _Ratio) : vec2(_Width / max(_Ratio, 0.0001), _Width);
    vec2 corner = sign(a_Position.xy);
    vec2 position = corner * (vec2(1.0) - band * inner);
    vec4 strength = vec4(_Tint.rgb, _Tint.a * _Transparency);
    v_Base = innerColor * strength;
    v_Gain = (outerColor - innerColor) * strength;
    v_Edge = 1.0 - inner;
    gl_Position = vec4(position, 0.0, 1.0);
}

#section fragment
in float v_Edge;
flat in vec4 v_Base;
flat in vec4 v_Gain;
out vec4 fragColor;

void main()
{
    // v_Edge runs from 0 at the inner edge to 1 at the screen's edge, and between the two at every
    // pixel of the band (it is interpolated between them): smoothstep without its clamp.
    float edge = v_Edge * v_Edge * (3.0 - 2.0 * v_Edge);
    vec4 color = v_Base + v_Gain * edge;
    color.a *= edge;
    fragColor = color;
}
