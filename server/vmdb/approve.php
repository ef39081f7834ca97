<?php
// Checks an approval: the key is "employee code,password,job text" (the password may itself
// hold commas: the code ends at the first comma, the job starts after the last). Answers "C"
// when the password matches and the employee may approve that job, "F" otherwise. The password
// is never logged.
require __DIR__ . '/lib/exchange.php';

serve(function (): string {
    $key = framed_field('Key');
    $first = strpos($key, ',');
    $last = strrpos($key, ',');
    if ($first === false || $last === $first)
        throw new BrokenRequest('approval key needs code, password and job');
    $code = substr($key, 0, $first);
    $password = substr($key, $first + 1, $last - $first - 1);
    $job = substr($key, $last + 1);
    $query = database()->prepare('SELECT e.password_hash FROM employees e '
        . 'JOIN emp_jobs j ON j.emp_code = e.emp_code WHERE e.emp_code = ? AND j.job = ?');
    $query->execute([$code, $job]);
    $hash = $query->fetchColumn();
    return is_string($hash) && password_verify($password, $hash) ? 'C' : 'F';
});
