// Procedural sky drawn behind the scene: a gradient from the ground colour through the horizon to the
// top colour, with a sun disc where the main light comes from. Drawn by cameras that clear to the sky.
#pragma queue Background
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
out vec3 v_Direction;

void main()
{
    vec4 farPoint = _MatrixInvVP * vec4(a_Position.xy, 1.0, 1.0);
    v_Direction = farPoint.xyz / farPoint.w - _WorldSpaceCameraPos;
    gl_Position = vec4(a_Position.xy, 1.0, 1.0);
}

#section fragment
in vec3 v_Direction;
out vec4 fragColor;

void main()
{
    vec3 d = normalize(v_Direction);
    bool above = d.y >= 0.0;
    float y = abs(d.y);
    vec3 color = mix(_SkyHorizonColor.rgb, above ? _SkyTopColor.rgb : _GroundColor.rgb, above ? y * (2.0 - y) : sqrt(y));
    float sun = smoothstep(1.0 - _SunSize, 1.0 - _SunSize * 0.7, dot(d, normalize(_LightDirection.xyz)));
    color = mix(color, _LightColor.rgb, sun * step(0.0, d.y) * min(1.0, length(_LightColor.rgb)));
    fragColor = vec4(color, 1.0);
}
