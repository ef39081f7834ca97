<?php
// The employees who may approve for a job text: records "code,name" separated by TAB; an empty
// payload when nobody may (the terminal then skips the approval).
require __DIR__ . '/lib/exchange.php';

serve(function (): string {
    $job = framed_field('Key');
    $query = database()->prepare('SELECT e.emp_code, e.emp_name FROM employees e '
        . 'JOIN emp_jobs j ON j.emp_code = e.emp_code WHERE j.job = ? ORDER BY e.emp_code');
    $query->execute([$job]);
    $records = [];
    foreach ($query->fetchAll(PDO::FETCH_NUM) as [$code, $name])
        $records[] = $code . ',' . $name;
    return implode("\t", $records);
});
