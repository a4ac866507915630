// Lit surface whose vertices sway: each vertex moves by _Amplitude (object space) times
// sin(_Time.y * _Speed + phase), weighted by the vertex colour's alpha (meshes without colours sway
// fully). The phase is the vertex's texture coordinate channel 3, z, times _OffsetPhase radians: the
// vertex-animation shifter writes a per-object offset there (0 to 1000; the default makes 1000 one
// whole cycle), so copies of one object don't move in step. Lit per vertex like Standard and shaded
// by the same scene-look fog and colour grading (SCREENSPACE_FOG, LUT).
#pragma queue Geometry
#pragma keywords SCREENSPACE_FOG LUT
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _MainTex_ST vector 1 1 0 0
#pragma property _Amplitude vector 0.1 0 0 0
#pragma property _Speed float 2
#pragma property _OffsetPhase float 0.00628319

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Amplitude;
uniform float _Speed;
uniform float _OffsetPhase;

uniform vec4 _FogTopColor;
uniform vec4 _FogBottomColor;
uniform float _FogStart;
uniform float _FogLength;
uniform sampler2D _ColorGrade_LUT;
uniform int _LutColors;
uniform float _LutIntensity;

#section vertex
out vec2 v_Uv;
out vec4 v_Tint;
out float v_Fog;

void main()
{
    float phase = _Time.y * _Speed + a_TexCoord3.z * _OffsetPhase;
    vec3 position = a_Position + _Amplitude.xyz * (sin(phase) * a_Color.a);
    vec4 world = _ObjectToWorld * vec4(position, 1.0);
    vec3 n = normalize(mat3(transpose(_WorldToObject)) * a_Normal);
    vec3 diffuse = _AmbientColor.rgb + _LightColor.rgb * max(dot(n, normalize(_LightDirection.xyz)), 0.0);
    v_Tint = vec4(_Color.rgb * a_Color.rgb * diffuse, _Color.a);
    v_Uv = a_TexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Fog = ((_MatrixV * world).z * _ProjectionParams.w - _FogStart) / max(_FogLength, 0.0001);
    gl_Position = _MatrixVP * world;
}

#section fragment
in vec2 v_Uv;
in vec4 v_Tint;
in float v_Fog;
out vec4 fragColor;

vec3 GradeColor(vec3 color)
{
    float n = float(max(_LutColors, 2));
    vec3 s = clamp(color, 0.0, 1.0) * (n - 1.0);
    float slice = floor(s.b);
    float next = min(slice + 1.0, n - 1.0);
    vec2 inSlice = vec2(s.r + 0.5, s.g + 0.5);
    vec3 a = texture(_ColorGrade_LUT, vec2((slice * n + inSlice.x) / (n * n), inSlice.y / n)).rgb;
    vec3 b = texture(_ColorGrade_LUT, vec2((next * n + inSlice.x) / (n * n), inSlice.y / n)).rgb;
    return mix(color, mix(a, b, s.b - slice), clamp(_LutIntensity, 0.0, 1.0));
}

void main()
{
    vec4 surface = texture(_MainTex, v_Uv) * v_Tint;
    vec3 color = surface.rgb;
#ifdef SCREENSPACE_FOG
    vec4 fogColor = mix(_FogBottomColor, _FogTopColor, clamp(gl_FragCoord.y / _ScreenParams.y, 0.0, 1.0));
    color = mix(color, fogColor.rgb, clamp(v_Fog, 0.0, 1.0) * fogColor.a);
#endif
#ifdef LUT
    color = GradeColor(color);
#endif
    fragColor = vec4(color, surface.a);
}
