// Groups a trial log by session with DuckDB, as the report's anchor: count, accuracy,
// perseverative errors and median response time per session.
// Usage: node bench/duckdb_by_session.mjs TRIAL_LOG.csv
import { DuckDBInstance } from '@duckdb/node-api';

const file = process.argv[2];
if (!file) {
  console.error('usage: node bench/duckdb_by_session.mjs TRIAL_LOG.csv');
  process.exit(2);
}
const instance = await DuckDBInstance.create(':memory:');
const connection = await instance.connect();
const path = file.replaceAll("'", "''");
const reader = await connection.runAndReadAll(`
  SELECT session_started_at, session_seq, session_id, count(*) AS cards, avg(correct) AS accuracy,
         count(*) FILTER (WHERE error_type = 'perseverative') AS perseverative_errors,
         median(rt_ms) AS median_rt_ms
  FROM read_csv('${path}', header = true, all_varchar = false)
  GROUP BY ALL`);
console.log(`duckdb: ${reader.currentRowCount} sessions`);
