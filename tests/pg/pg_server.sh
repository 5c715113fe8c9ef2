#!/usr/bin/env bash
# Starts or stops a throw-away PostgreSQL server for the tests: initdb and pg_ctl in a temporary folder on a free
# port, as an unprivileged user when run as root.
#   pg_server.sh start DIR   writes DIR/address (postgresql://quorvel@127.0.0.1:PORT/postgres) and DIR/password,
#                            and prints the address; without the server programs it says so and writes neither.
#   pg_server.sh stop DIR    stops the server started into DIR and removes its data.
set -euo pipefail

action=${1:?usage: pg_server.sh start|stop DIR}
state=${2:?usage: pg_server.sh start|stop DIR}
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
mkdir -p "$state"
state=$(cd "$state" && pwd)
# The server's user may not enter the caller's folder (a build folder under /root).
cd /

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

stop() {
  [ -f "$state/datadir" ] || return 0
  local data
  data=$(cat "$state/datadir")
  if [ -f "$data/db/postmaster.pid" ]; then
    as_owner "$bindir/pg_ctl" -D "$data/db" -m immediate -w stop >/dev/null || true
  fi
  rm -rf "$data"
  rm -f "$state/datadir" "$state/address" "$state/password"
}

port_is_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start() {
  stop
  if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
    echo "no PostgreSQL server programs (Debian package postgresql): the shared-library tests skip"
    return 0
  fi
  local data password port
  data=$(mktemp -d /tmp/quorvel-pg.XXXXXX)
  echo "$data" >"$state/datadir"
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  printf '%s\n' "$password" >"$data/pwfile"
  chmod 755 "$data"
  [ "$(id -u)" -eq 0 ] && chown -R nobody "$data"
  as_owner "$bindir/initdb" -D "$data/db" -U quorvel --pwfile="$data/pwfile" --auth-local=trust \
    --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$data/initdb.log" 2>&1 ||
    { cat "$data/initdb.log" >&2; exit 1; }
  for attempt in $(seq 1 20); do
    port=$((20000 + RANDOM % 20000))
    port_is_free "$port" || continue
    if as_owner "$bindir/pg_ctl" -D "$data/db" -l "$data/server.log" -w -t 60 \
      -o "-p $port -k $data -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null; then
      printf '%s\n' "$password" >"$state/password"
      echo "postgresql://quorvel@127.0.0.1:$port/postgres" >"$state/address"
      cat "$state/address"
      return 0
    fi
  done
  cat "$data/server.log" >&2
  exit 1
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: pg_server.sh start|stop DIR" >&2; exit 1 ;;
esac
