#!/bin/sh
# Prepares a data folder for the Invade level scripts beyond the first: all 90 levels unlocked,
# the first-time guide and the daily panel's first claim done, so a script can open any page.
#   tools/scripts/invade-unlock-all.sh /tmp/invade-10
set -e
dir="$1"
[ -n "$dir" ] || { echo "usage: $0 DATA_DIR" >&2; exit 2; }
mkdir -p "$dir"
sqlite3 "$dir/settings.db" <<'SQL'
CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;
INSERT OR REPLACE INTO settings(key, value) VALUES('InvadeLevelUnlocks', 90);
INSERT OR REPLACE INTO settings(key, value) VALUES('InvadeGuide', 0);
SQL
