# Sourced by the build scripts. The compiler cache lives outside the clone (ccache's own default,
# ~/.cache/ccache, unless CCACHE_DIR says otherwise), so that every clone on this machine, CI included,
# and a developer's rebuilds reuse the same objects. Without ccache the builds compile as usual.
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}"
  mkdir -p "$CCACHE_DIR"
fi
