#!/usr/bin/env bash
# Load test of tolkmaps-server against nginx on loopback.
#
# One server, a cluster of two copies behind nginx (scripts/serve-cluster)
# and nginx serving the same answer bytes as static files all serve the same
# tile answer (4 quad keys of generated tiles shaped like real ones) over
# HTTPS with keep-alive, once plain and once gzip-encoded, with the server's
# own certificate. The one server is measured once more while IDLE
# connections (default 1000) are held open to it without sending anything.
# wrk measures requests per second and the 99th percentile latency of each;
# the figure to track is the ratio to nginx's static files. On a machine busy
# with other work those swing from run to run; the server's CPU time per
# request (server_cpu_us) is steadier and shows what idle connections cost.
#
# usage: bench/service/load.sh [BUILD_DIR]     (default: build)
# Environment: DURATION (seconds per run, default 10), CONNECTIONS (default
# 16), WRK_THREADS (default 2), IDLE (default 1000), TILE_LINES /
# TILE_POINTS (tile size), GZIP_LEVEL.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
case $build in /*) ;; *) build=$root/$build ;; esac
server_bin=$build/service/tolkmaps-server
store_bin=$build/service/tolkmaps-sample-store
duration=${DURATION:-10}
connections=${CONNECTIONS:-16}
wrk_threads=${WRK_THREADS:-2}
tile_lines=${TILE_LINES:-30}
tile_points=${TILE_POINTS:-40}
gzip_level=${GZIP_LEVEL:-6}
idle=${IDLE:-1000}
workers=$(nproc)

for tool in wrk nginx curl redis-server; do
    command -v "$tool" >/dev/null || { echo "load.sh: $tool is missing" >&2; exit 1; }
done
for bin in "$server_bin" "$store_bin"; do
    [ -x "$bin" ] || { echo "load.sh: $bin is missing; build the service first" >&2; exit 1; }
done

dir=$(mktemp -d /tmp/tolkmaps-load-XXXXXX)
chmod 755 "$dir"
server_pid=
nginx_pid=
cluster_dir=$dir/cluster
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
    [ -d "$cluster_dir" ] && "$root/scripts/serve-cluster" stop --dir "$cluster_dir" >/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

free_port() {  # a random port below the ephemeral range that nothing listens on
    local port
    while :; do
        port=$(shuf -i 20000-32000 -n 1)
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
    done
}

wait_for() {  # URL CA
    for _ in $(seq 1 100); do
        curl -sf --cacert "$2" -o /dev/null "$1" && return 0
        sleep 0.1
    done
    echo "load.sh: $1 does not answer" >&2
    exit 1
}

# The tile store, one account, the server. The idle connections are plain
# TCP connections from the same address as wrk's: the server gets deadlines
# longer than the runs and a per-address cap above both.
"$store_bin" "$dir/tiles.sqlite" 5 "$tile_lines" "$tile_points" bench >"$dir/store.txt"
"$server_bin" add-account --accounts "$dir/accounts" --service-id bench >/dev/null
server_port=$(free_port)
"$server_bin" --listen 127.0.0.1 --port "$server_port" --store "$dir/tiles.sqlite" \
    --accounts "$dir/accounts" --state "$dir/state" --quad-num 4 --gzip-level "$gzip_level" \
    --handshake-timeout 3600 --max-connections-per-address $((idle + connections + 100)) \
    >"$dir/server.log" 2>&1 &
server_pid=$!
ca=$dir/state/ca.pem
for _ in $(seq 1 100); do [ -f "$ca" ] && break; sleep 0.1; done
server=https://127.0.0.1:$server_port
query="/Veltar/tiles?cid=bench&data=1.0.0&quad=01230&quad=01231&quad=01232&quad=01233"
wait_for "$server$query" "$ca"

# The same answer bytes as static files for nginx, plain and gzip-encoded.
mkdir -p "$dir/static"
curl -sf --cacert "$ca" -o "$dir/static/tiles" "$server$query"
curl -sf --cacert "$ca" -H 'Accept-Encoding: gzip' -o "$dir/static/tiles.gz" "$server$query"
nginx_port=$(free_port)
sed -e "s|@DIR@|$dir|g" -e "s|@PORT@|$nginx_port|g" -e "s|@WORKERS@|$workers|g" \
    -e "s|@CERT@|$dir/state/server.pem|g" -e "s|@KEY@|$dir/state/server-key.pem|g" \
    "$root/bench/service/nginx.conf.in" >"$dir/nginx.conf"
nginx -p "$dir" -c "$dir/nginx.conf" &
nginx_pid=$!
nginx_url=https://127.0.0.1:$nginx_port
wait_for "$nginx_url/tiles" "$ca"

# Two copies behind nginx, on the same store and account.
cluster_port=$(free_port)
TOLKMAPS_BUILD_DIR=$build "$root/scripts/serve-cluster" start --dir "$cluster_dir" \
    --store "$dir/tiles.sqlite" --accounts "$dir/accounts" --port "$cluster_port" \
    -- --quad-num 4 --gzip-level "$gzip_level" >/dev/null
cluster=https://127.0.0.1:$cluster_port
wait_for "$cluster$query" "$cluster_dir/state/ca.pem"

# Opens $idle TCP connections to the server that send nothing; closes them.
idle_fds=()
hold_idle() {
    local fd
    for _ in $(seq 1 "$idle"); do
        exec {fd}<>"/dev/tcp/127.0.0.1/$server_port"
        idle_fds+=("$fd")
    done
}
release_idle() {
    local fd
    for fd in "${idle_fds[@]}"; do exec {fd}>&-; done
    idle_fds=()
}
# Connections the server holds open, counted from the kernel's table.
server_connections() {
    local port_hex
    port_hex=$(printf '%04X' "$server_port")
    awk -v port=":$port_hex" '$2 ~ port"$" && $4 == "01"' /proc/net/tcp | wc -l
}

# One wrk run: prints "requests_per_second p99_milliseconds".
measure() {  # URL [HEADER]
    local out
    if [ -n "${2:-}" ]; then
        out=$(wrk -t"$wrk_threads" -c"$connections" -d"${duration}s" --latency -H "$2" "$1")
    else
        out=$(wrk -t"$wrk_threads" -c"$connections" -d"${duration}s" --latency "$1")
    fi
    echo "$out" >>"$dir/wrk.txt"
    local rps p99
    rps=$(echo "$out" | awk '/Requests\/sec:/ {print $2}')
    p99=$(echo "$out" | awk '$1 == "99%" {v=$2; if (v ~ /us$/) {sub(/us$/, "", v); v/=1000} else if (v ~ /ms$/) {sub(/ms$/, "", v)} else if (v ~ /s$/) {sub(/s$/, "", v); v*=1000}; print v}')
    if echo "$out" | grep -q "Non-2xx"; then
        echo "load.sh: non-2xx answers from $1" >&2
        echo "$out" >&2
        exit 1
    fi
    echo "$rps $p99"
}

plain_bytes=$(stat -c %s "$dir/static/tiles")
gzip_bytes=$(stat -c %s "$dir/static/tiles.gz")
echo "store: $(cat "$dir/store.txt")"
echo "answer: 4 tiles, $plain_bytes bytes plain, $gzip_bytes bytes gzip; ${duration}s per run," \
     "$connections keep-alive connections, $wrk_threads wrk threads, $workers cores"

# CPU time the server took, in clock ticks.
server_ticks() {
    awk '{print $14 + $15}' "/proc/$server_pid/stat"
}
# One wrk run against the server: prints "rps p99 cpu_microseconds_per_request".
measure_server() {  # URL [HEADER]
    local before after rps p99
    before=$(server_ticks)
    read -r rps p99 <<<"$(measure "$@")"
    after=$(server_ticks)
    awk -v r="$rps" -v p="$p99" -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" -v d="$duration" \
        'BEGIN { printf "%s %s %.0f\n", r, p, t / hz * 1e6 / (r * d) }'
}

# Runs of the same encoding follow each other, the idle ones right after the
# server's own, so that the machine's other work shifts them alike.
gzip_header='Accept-Encoding: gzip'
read -r n_plain n_plain_p99 <<<"$(measure "$nginx_url/tiles")"
read -r s_plain s_plain_p99 s_plain_cpu <<<"$(measure_server "$server$query")"
hold_idle
read -r i_plain i_plain_p99 i_plain_cpu <<<"$(measure_server "$server$query")"
release_idle
read -r n_gzip n_gzip_p99 <<<"$(measure "$nginx_url/tiles.gz" "$gzip_header")"
read -r s_gzip s_gzip_p99 s_gzip_cpu <<<"$(measure_server "$server$query" "$gzip_header")"
hold_idle
read -r i_gzip i_gzip_p99 i_gzip_cpu <<<"$(measure_server "$server$query" "$gzip_header")"
held=$(server_connections)
release_idle
read -r c_plain c_plain_p99 <<<"$(measure "$cluster$query")"
read -r c_gzip c_gzip_p99 <<<"$(measure "$cluster$query" "$gzip_header")"

report() {  # WHAT RPS P99 NGINX_RPS [SERVER_CPU_US_PER_REQUEST]
    awk -v what="$1" -v r="$2" -v p="$3" -v n="$4" -v c="${5:--}" \
        'BEGIN { printf "%-32s %10.0f %10.2f %9.2f %14s\n", what, r, p, r / n, c }'
}
printf '%-32s %10s %10s %9s %14s\n' run rps p99_ms vs_nginx server_cpu_us
report "nginx static plain" "$n_plain" "$n_plain_p99" "$n_plain"
report "server plain" "$s_plain" "$s_plain_p99" "$n_plain" "$s_plain_cpu"
report "server plain, $idle idle held" "$i_plain" "$i_plain_p99" "$n_plain" "$i_plain_cpu"
report "cluster of 2 plain" "$c_plain" "$c_plain_p99" "$n_plain"
report "nginx static gzip" "$n_gzip" "$n_gzip_p99" "$n_gzip"
report "server gzip" "$s_gzip" "$s_gzip_p99" "$n_gzip" "$s_gzip_cpu"
report "server gzip, $idle idle held" "$i_gzip" "$i_gzip_p99" "$n_gzip" "$i_gzip_cpu"
report "cluster of 2 gzip" "$c_gzip" "$c_gzip_p99" "$n_gzip"
echo "idle connections the server still held after those runs: $held of $idle"
