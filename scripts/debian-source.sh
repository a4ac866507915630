# Sourced by the scripts that build libraries from Debian's source packages (scripts/native,
# scripts/web). debian_source_init CACHE makes a source list of the project's own from the machine's
# binary lines (the machine's apt set-up stays as it is); debian_source_fetch PACKAGE DIR_GLOB then
# unpacks the upstream source of a source package into CACHE/src once and prints its folder.

debian_source_init() {
  DEBIAN_SOURCE_DIR="$1/src"
  local apt_dir="$1/apt"
  mkdir -p "$DEBIAN_SOURCE_DIR" "$apt_dir/lists/partial"
  : > "$apt_dir/sources.list"
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^deb \(.*\)$/deb-src \1/p' "$f" >> "$apt_dir/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN{RS=""} /Types:[^\n]*deb/ {
           uri=""; suites=""; comps=""; key="";
           n=split($0, lines, "\n");
           for (i=1;i<=n;i++) { split(lines[i], kv, ": ");
             if (kv[1]=="URIs") uri=kv[2]; if (kv[1]=="Suites") suites=kv[2]; if (kv[1]=="Components") comps=kv[2]; if (kv[1]=="Signed-By") key=kv[2]; }
           ns=split(suites, s, " "); for (j=1;j<=ns;j++) print "deb-src " (key != "" ? "[signed-by=" key "] " : "") uri " " s[j] " " comps }' "$f" >> "$apt_dir/sources.list"
  done
  mkdir -p "$apt_dir/cache/archives/partial"
  DEBIAN_SOURCE_APT=(-o Dir::Etc::sourcelist="$apt_dir/sources.list" -o Dir::Etc::sourceparts=- -o Dir::State::Lists="$apt_dir/lists"
                     -o Dir::Cache="$apt_dir/cache" -o APT::Sandbox::User=root)
  # The lists are read at most once per run, on the first fetch (fetches run in subshells: a file says it).
  DEBIAN_SOURCE_UPDATED="$apt_dir/updated"
  rm -f "$DEBIAN_SOURCE_UPDATED"
}

debian_source_fetch() {
  local pkg="$1" glob="$2"
  if ! compgen -G "$DEBIAN_SOURCE_DIR/$glob" >/dev/null; then
    if [ ! -f "$DEBIAN_SOURCE_UPDATED" ]; then
      echo "reading the source package lists" >&2
      apt-get "${DEBIAN_SOURCE_APT[@]}" update -qq >/dev/null
      touch "$DEBIAN_SOURCE_UPDATED"
    fi
    echo "fetching the source of $pkg" >&2
    (cd "$DEBIAN_SOURCE_DIR" && apt-get "${DEBIAN_SOURCE_APT[@]}" source --download-only -qq "$pkg" >/dev/null)
    (cd "$DEBIAN_SOURCE_DIR" && for t in "$pkg"_*.orig.tar.*; do [ -f "$t" ] && tar xf "$t"; done; true)
  fi
  local dir
  dir=$(compgen -G "$DEBIAN_SOURCE_DIR/$glob" | head -1 || true)
  if [ -z "$dir" ]; then
    echo "no source of $pkg in $DEBIAN_SOURCE_DIR (is a deb-src line reachable?)" >&2
    return 1
  fi
  echo "$dir"
}
