// Procedural sky drawn behind the scene: a gradient from the ground colour through the horizon to the
// top colour, with a sun disc where the main light comes from. Drawn by cameras that clear to the sky.
// NO_SUN_DISC leaves the disc out, for skies whose cameras never look toward the light: the disc is
// shaped per pixel, which costs a third of the sky's pixel work whether or not it is in view.
#pragma queue Background
#pragma keywords NO_SUN_DISC
#pragma zwrite off
#pragma ztest lequal
#pragma cull off
#pragma property _SkyTopColor color 0.24 0.47 0.85 1
#pragma property _SkyHorizonColor color 0.82 0.89 0.97 1
#pragma property _GroundColor color 0.37 0.35 0.33 1
#pragma property _SunSize float 0.03

uniform vec4 _SkyTopColor;
uniform vec4 _SkyHorizonColor;
uniform vec4 _GroundColor;
uniform float _SunSize;

#section vertex
// The renderer draws the sky as a fine grid over the screen: the gradient and the sun's closeness are
// worked out per vertex, so a pixel only blends interpolated values (the sky covers much of the frame).
out vec4 v_Color;
#ifndef NO_SUN_DISC
out vec2 v_Sun;
#endif

void main()
{
    // The ray through this point of the screen, from the projection's scale and the view's rotation
    // (an orthographic camera looks along its forward axis everywhere).
    vec3 ray = _MatrixP[3][3] == 1.0 ? vec3(0.0, 0.0, 1.0) : vec3(a_Position.x / _MatrixP[0][0], a_Position.y / _MatrixP[1][1], 1.0);
    vec3 d = normalize(transpose(mat3(_MatrixV)) * ray);
    bool above = d.y >= 0.0;
    float y = abs(d.y);
    vec3 color = mix(_SkyHorizonColor.rgb, above ? _SkyTopColor.rgb : _GroundColor.rgb, above ? y * (2.0 - y) : sqrt(y));
#ifdef NO_SUN_DISC
    v_Color = vec4(color, 1.0);
#else
    // The sun's edge ramp is linear in the angle's cosine, so it interpolates exactly; the pixel shapes it.
    float inner = 1.0 - _SunSize * 0.7, outer = 1.0 - _SunSize;
    float toSun = dot(d, normalize(_LightDirection.xyz));
    v_Color = vec4(color, min(1.0, length(_LightColor.rgb)));
    v_Sun = vec2((toSun - outer) / max(inner - outer, 0.00001), d.y);
#endif
    gl_Position = vec4(a_Position.xy, 1.0, 1.0);
}

#section fragment
in vec4 v_Color;
#ifndef NO_SUN_DISC
in vec2 v_Sun;
#endif
out vec4 fragColor;

void main()
{
#ifdef NO_SUN_DISC
    fragColor = v_Color;
#else
    float s = clamp(v_Sun.x, 0.0, 1.0);
    float sun = s * s * (3.0 - 2.0 * s) * step(0.0, v_Sun.y) * v_Color.a;
    fragColor = vec4(mix(v_Color.rgb, _LightColor.rgb, sun), 1.0);
#endif
}
