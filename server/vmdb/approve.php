<?php
// Checks an approval: the key is "employee code,password,job text" (the password may itself
// hold commas: the code ends at the first comma, the job starts after the last); the value asks
// for the employee's name ("%empNM:"). Answers the name when the password matches the stored
// password_hash and the employee may approve that job, "F" otherwise: any non-empty answer
// other than "F" or "E" approves on the terminal. The password is never logged.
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
    $query = database()->prepare('SELECT e.emp_name, e.password_hash FROM employees e '
        . 'JOIN emp_jobs j ON j.emp_code = e.emp_code WHERE e.emp_code = ? AND j.job = ?');
    $query->execute([$code, $job]);
    $row = $query->fetch(PDO::FETCH_NUM);
    if (!is_array($row) || !password_verify($password, (string)$row[1]))
        return 'F';
    // A name that reads as a failure mark still approves.
    $name = (string)$row[0];
    return ($name === '' || $name === 'F' || $name === 'E') ? 'C' : $name;
});
