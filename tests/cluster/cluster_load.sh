#!/usr/bin/env bash
# The load of a busy day on the three nodes of a cluster (scripts/dev-db cluster), with
# one node stopped and started again in the middle of it. A test of the label `cluster`:
#
#   cluster_load.sh KV_LOAD SOURCE_DIR
#
# KV_LOAD is bench/kv_load, SOURCE_DIR the checkout (db/, bench/load_rows.sql,
# scripts/dev-db). The cluster comes from KV_TEST_CLUSTER_PORTS and KV_TEST_CLUSTER_DIR,
# the tests' account from KV_TEST_DB_* (its first node), as scripts/test sets them with
# KV_TEST_CLUSTER=1. KV_TEST_CLUSTER_SECONDS (default 45) and KV_TEST_CLUSTER_WORKERS
# (default 6) set the run.
#
# It fails when:
# - kv_load fails: a workstation died, or the books' checks found a violation on any node
#   (every journal balanced, every ticket's payments, one sale journal per booking, ...,
#   and exactly as many bookings, payments and journals stored as were acknowledged:
#   nothing lost, nothing half-written);
# - a transaction that a node committed for its workstations stored rows of a save
#   (bookings, tickets, payments, journals and their lines) without the save's token: part
#   of a save committed on its own (read from the nodes' binary logs, scripts/dev-db-cluster);
# - the nodes do not serve the same rows afterwards (a digest of every table per node);
# - a workstation of the stopped node was not told (no failed save with the lost
#   connection's text, nor a save whose COMMIT lost its answer and was looked up), or saved
#   nothing after the node came back (did not reconnect; not judged when the node came back
#   too late in the run);
# - a workstation of another node was told its connection was lost, or saved nothing while
#   the node was down (did not carry on).
# The checks wait for the stopped node to be back in the cluster and synced, however long
# its restart takes on a busy machine: they judge the books, not the timing.
set -euo pipefail

kv_load=$1
source_dir=$2
seconds=${KV_TEST_CLUSTER_SECONDS:-45}
workers=${KV_TEST_CLUSTER_WORKERS:-6}
stopped_node=2

if [ -z "${KV_TEST_CLUSTER_PORTS:-}" ] || [ -z "${KV_TEST_CLUSTER_DIR:-}" ]; then
    echo "no cluster: KV_TEST_CLUSTER_PORTS and KV_TEST_CLUSTER_DIR are not set (KV_TEST_CLUSTER=1 bash scripts/test -L cluster)" >&2
    exit 1
fi
[ -x "$kv_load" ] || { echo "$kv_load is not built (cmake --build <build> --target kv_load)" >&2; exit 1; }
IFS=, read -r -a ports <<<"$KV_TEST_CLUSTER_PORTS"
[ ${#ports[@]} -eq 3 ] || { echo "three ports expected in KV_TEST_CLUSTER_PORTS" >&2; exit 1; }

work=$(mktemp -d)
db=kv_bench_cluster_$$
options="$work/client.cnf"
(
    umask 077
    printf '[client]\nhost=%s\nuser=%s\npassword=%s\n' "$KV_TEST_DB_HOST" "$KV_TEST_DB_USER" \
        "$KV_TEST_DB_PASSWORD" >"$options"
)
# The mariadb client on node N (1-3), reading what the others wrote before it answers.
on_node() {
    local n=$1
    shift
    mariadb --defaults-extra-file="$options" --port="${ports[$((n - 1))]}" --default-character-set=utf8mb4 \
        --init-command='set session wsrep_sync_wait = 1' "$@"
}
# The administrator of node N, through its socket (the tests' account may not read the
# binary log's position).
as_admin() {
    local n=$1
    shift
    mariadb --no-defaults --socket="$KV_TEST_CLUSTER_DIR/node$n/mysqld.sock" -u"$(id -un)" -N "$@"
}
load_pid=""
restart_pid=""
cleanup() {
    [ -n "$load_pid" ] && kill "$load_pid" 2>/dev/null || true
    [ -n "$restart_pid" ] && wait "$restart_pid" 2>/dev/null || true
    # The stopped node runs again whatever happened, for the tests after this one.
    "$source_dir/scripts/dev-db" cluster start-node "$stopped_node" "$KV_TEST_CLUSTER_DIR" >/dev/null 2>&1 || true
    on_node 1 -e "drop database if exists \`$db\`" || true
    rm -rf "$work"
}
trap cleanup EXIT

on_node 1 -e "create database \`$db\` character set utf8mb4 collate utf8mb4_unicode_ci"
for f in "$source_dir"/db/0*.sql "$source_dir/bench/load_rows.sql"; do on_node 1 "$db" <"$f"; done

# The last journal's id, as a mark of time: the cluster gives each node its own ids in
# one growing sequence (auto_increment_increment 3).
last_journal() { on_node 1 -N "$db" -e "select coalesce(max(id), 0) from acc_jurnal"; }
# Journals of the given workstations (their login or user name in the header) after one
# mark and up to another.
journals_by() {
    local from=$1 to=$2
    shift 2
    local names="" i
    for i in "$@"; do names+="${names:+,}'kasir$i'"; done
    on_node 1 -N "$db" -e "select count(*) from acc_jurnal where id > $from and id <= $to
                            and lower(replace(\`user\`, ' ', '')) in ($names)"
}

# Where each node's binary log stands before the run: what follows is the run's.
for n in 1 2 3; do
    as_admin "$n" -e "show master status" | awk '{print $1, $2}' >"$work/binlog-start-$n"
    [ -s "$work/binlog-start-$n" ] || { echo "node $n writes no binary log (scripts/dev-db-cluster)" >&2; exit 1; }
done

echo "cluster_load: $workers workstations over ports ${KV_TEST_CLUSTER_PORTS} for $seconds s; node $stopped_node stopped and started again"
KV_LOAD_PORTS=$KV_TEST_CLUSTER_PORTS "$kv_load" --database "$db" --workers "$workers" --seconds "$seconds" \
    --log-dir "$work/runs" >"$work/kv_load.out" 2>&1 &
load_pid=$!
load_started=$SECONDS

sleep $((seconds / 3))
before_stop=$(last_journal)
"$source_dir/scripts/dev-db" cluster stop-node "$stopped_node" "$KV_TEST_CLUSTER_DIR"
sleep 5
# The node's start may take longer than the run (its state transfer, on a busy machine):
# it goes on beside the run, and marks the journals when the node is back.
# Its workstations' reconnection is judged when it was back with a fifth of the run left.
(
    "$source_dir/scripts/dev-db" cluster start-node "$stopped_node" "$KV_TEST_CLUSTER_DIR"
    last_journal >"$work/after-start"
    if [ $((SECONDS - load_started)) -le $((seconds * 4 / 5)) ]; then echo yes >"$work/back-during-run"; fi
) &
restart_pid=$!

status=0
wait "$load_pid" || status=$?
load_pid=""
cat "$work/kv_load.out"
restart_status=0
wait "$restart_pid" || restart_status=$?
restart_pid=""
if [ "$restart_status" -ne 0 ]; then
    echo "FAIL: node $stopped_node did not start again" >&2
    exit 1
fi
# Back and synced: the rows it serves are the cluster's.
synced=""
for _ in $(seq 1 1800); do
    synced=$(as_admin "$stopped_node" -e "select variable_value from information_schema.global_status
                                          where variable_name = 'wsrep_local_state_comment'" 2>/dev/null || true)
    [ "$synced" = Synced ] && break
    sleep 0.5
done
[ "$synced" = Synced ] || { echo "FAIL: node $stopped_node is not synced ($synced)" >&2; exit 1; }
after_start=$(cat "$work/after-start")
# What the nodes saw of each other (their views of the cluster), when something failed.
node_views() {
    local n
    for n in 1 2 3; do
        echo "--- node $n: $KV_TEST_CLUSTER_DIR/node$n/mysqld.err, the last views and errors"
        grep -E 'view\(view_id|ERROR|non-Primary|NON_PRIM|suspect' "$KV_TEST_CLUSTER_DIR/node$n/mysqld.err" | tail -15
    done
}
if [ "$status" -ne 0 ]; then
    node_views
    echo "FAIL: kv_load ended with $status" >&2
    exit 1
fi

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The workstations of the stopped node: i mod 3 = its place among the ports. What they
# were told: a save refused with the lost connection's text, or a read before a save that
# failed on the lost connection (which the program shows with the same text). A node that
# has left the cluster's primary part answers "WSREP has not yet prepared node for
# application use" (1047) until it is back, which the program also shows as a lost
# connection.
lost_text='Koneksi ke database terputus|connection to the server was lost|Lost connection to server|has gone away|WSREP has not yet prepared node'
stopped=() others=()
for ((i = 0; i < workers; i++)); do
    if [ $((i % 3)) -eq $((stopped_node - 1)) ]; then stopped+=("$i"); else others+=("$i"); fi
done
end=$(last_journal)
for i in "${stopped[@]}"; do
    # Or it found out otherwise: a save whose COMMIT lost its answer waits for the node
    # and is told truly whether it was written; a connection lost by the statement that
    # ends a committed save (autocommit on again) tells nothing, and the next action would
    # say so (the workstation waits for its node instead).
    grep -Eq "$lost_text" "$work/runs/workstation-$i.json" ||
        grep -Eq "the commit lost its connection|The connection [a-z_0-9]+ was lost" "$work/runs/workstation-$i.log" ||
        fail "workstation $i of the stopped node did not find its connection lost"
    if [ -f "$work/back-during-run" ]; then
        [ "$(journals_by "$after_start" "$end" "$i")" -gt 0 ] ||
            fail "workstation $i saved no journal after its node came back"
    fi
done
[ -f "$work/back-during-run" ] ||
    echo "cluster_load: node $stopped_node came back too late in the run: its workstations' reconnection is not judged"
for i in "${others[@]}"; do
    if grep -Eq "$lost_text" "$work/runs/workstation-$i.json"; then
        fail "workstation $i of a running node was told its connection was lost"
    fi
done
[ "$(journals_by "$before_stop" "$after_start" "${others[@]}")" -gt 0 ] ||
    fail "the workstations of the running nodes saved no journal while node $stopped_node was down"

# Every transaction a node committed for its workstations during the run, from its binary
# log (rows decoded): one that stored rows of a save must hold the save's token.
save_tables='acc_jurnal|acc_jurnal_detail|trans_issued|trans_issued_detail|trans_issued_bayar'
for n in 1 2 3; do
    read -r first_file first_position <"$work/binlog-start-$n"
    binlog_dir="$KV_TEST_CLUSTER_DIR/node$n/binlog"
    started=0
    while read -r file; do
        file=$binlog_dir/$(basename "$file")
        if [ "$started" = 0 ]; then
            [ "$(basename "$file")" = "$first_file" ] || continue
            started=1
            mariadb-binlog --base64-output=DECODE-ROWS -v --start-position="$first_position" "$file"
        else
            mariadb-binlog --base64-output=DECODE-ROWS -v "$file"
        fi
    done <"$binlog_dir/binlog.index" |
        # A node's log also holds what it applied for the others: its own (server id) count.
        awk -v db="$db" -v self="$n" -v tables="^($save_tables)\$" '
            / server id [0-9]+ .*GTID / { match($0, / server id [0-9]+/); server = substr($0, RSTART + 11, RLENGTH - 11) + 0 }
            /^(BEGIN|START TRANSACTION)/ { open = (server == self); rows = 0; token = 0; next }
            open && /^### (INSERT INTO|UPDATE|DELETE FROM) `/ {
                split($0, part, "`")
                if (part[2] != db) next
                if (part[4] == "sys_save_token" && $2 == "INSERT") token = 1
                else if (part[4] ~ tables) rows = 1
                next
            }
            open && /^COMMIT/ {
                if (rows) { saves++; if (!token) untokened++ }
                open = 0
            }
            END { printf "%d %d\n", saves, untokened }
        '
done | awk '{ saves += $1; untokened += $2 } END { printf "%d %d\n", saves, untokened }' >"$work/binlog-check"
read -r saved_transactions untokened <"$work/binlog-check"
echo "cluster_load: $saved_transactions committed transactions stored a save's rows; $untokened of them without the save's token"
[ "$saved_transactions" -gt 0 ] || fail "no transaction of a save found in the nodes' binary logs"
[ "$untokened" -eq 0 ] || fail "$untokened transactions stored part of a save without its token"

# What every node serves: per table of the run's database, its rows and a digest of their
# stored columns (order-free: the sum of a number taken from each row's md5). Not
# CHECKSUM TABLE: for a table with a virtual column (trans_issued_detail) it gives other
# figures on every node even when the rows are the same.
digest_sql=$(on_node 1 -N "$db" <<'SQL'
set session group_concat_max_len = 1000000;
select group_concat(
           concat('select ''', d.table_name, ''', count(*), coalesce(sum(cast(conv(left(md5(concat_ws(''|'', ',
                  d.cols, ')), 15), 16, 10) as unsigned)), 0) from `', d.table_name, '`')
           order by d.table_name separator ' union all ')
from (select c.table_name,
             group_concat(concat('coalesce(`', c.column_name, '`, ''<null>'')') order by c.ordinal_position) as cols
      from information_schema.columns c
      join information_schema.tables t on t.table_schema = c.table_schema and t.table_name = c.table_name
      where c.table_schema = database() and t.table_type = 'BASE TABLE' and c.is_generated = 'NEVER'
      group by c.table_name) d
SQL
)
for n in 1 2 3; do
    on_node "$n" -N "$db" -e "$digest_sql" >"$work/digests-$n"
done
for n in 2 3; do
    if ! diff -u "$work/digests-1" "$work/digests-$n"; then
        fail "node $n serves other rows than node 1 (table, rows, digest above)"
    fi
done
echo "cluster_load: $(wc -l <"$work/digests-1") tables with the same rows on the three nodes" \
    "($(awk '{n += $2} END {print n}' "$work/digests-1") rows)"

echo "cluster_load: server errors met by the workstations' statements, by code:"
cat "$work"/runs/workstation-*.log | grep -o 'database error [0-9]*' | sort | uniq -c | sed 's/^/  /' || true
[ "$failures" -eq 0 ] || node_views
[ "$failures" -eq 0 ]
