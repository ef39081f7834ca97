<?php
// The employees who may approve for a job text: records "code,name" separated by TAB; an empty
// payload when nobody may (the terminal then skips the approval). The terminal cuts records at
// TABs and at blanks and fields at commas, so blanks, control characters, commas, "~" and quotes
// are left out of codes and names ("山田 太郎" travels as "山田太郎").
require __DIR__ . '/lib/exchange.php';

function record_field(string $text): string
{
    return preg_replace('/[\x00-\x20,~"]+/', '', $text) ?? '';
}

serve(function (): string {
    $job = framed_field('Key');
    $query = database()->prepare('SELECT e.emp_code, e.emp_name FROM employees e '
        . 'JOIN emp_jobs j ON j.emp_code = e.emp_code WHERE j.job = ? ORDER BY e.emp_code');
    $query->execute([$job]);
    $records = [];
    foreach ($query->fetchAll(PDO::FETCH_NUM) as [$code, $name]) {
        $code = record_field((string)$code);
        $name = record_field((string)$name);
        if ($code !== '' && $name !== '')
            $records[] = $code . ',' . $name;
    }
    return implode("\t", $records);
});
