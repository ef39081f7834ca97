<?php

declare(strict_types=1);

namespace Velmora\Console\Repository;

// The filters of the record list, read from a query: texts as given, dates as YYYY-MM-DD (a
// malformed one is dropped and reported), flags as "1".
final class RecordFilter
{
    public const FLAGS = ['out' => 'OutOfLimits', 'approved' => 'Approved', 'changed' => 'Changed'];

    public string $doc = '';
    public string $ver = '';
    public string $from = '';
    public string $to = '';
    public string $terminal = '';
    public string $worker = '';
    public string $key = '';
    /** @var list<string> */
    public array $flags = [];
    public bool $ascending = false;
    /** @var list<string> names of fields that were not understood */
    public array $refused = [];

    public static function fromQuery(array $query): self
    {
        $filter = new self();
        // A key may end in blanks that tell it from another: its text is taken as typed.
        foreach (['doc', 'ver', 'terminal', 'worker', 'key'] as $field) {
            $value = $query[$field] ?? '';
            $filter->$field = is_string($value) ? ($field === 'key' ? $value : trim($value)) : '';
        }
        foreach (['from', 'to'] as $field) {
            $value = $query[$field] ?? '';
            if (!is_string($value) || $value === '') {
                continue;
            }
            $date = \DateTimeImmutable::createFromFormat('!Y-m-d', $value);
            if ($date === false || $date->format('Y-m-d') !== $value) {
                $filter->refused[] = $field;
                continue;
            }
            $filter->$field = $value;
        }
        foreach (array_keys(self::FLAGS) as $flag) {
            if (($query[$flag] ?? '') === '1') {
                $filter->flags[] = $flag;
            }
        }
        $filter->ascending = ($query['order'] ?? '') === 'asc';
        return $filter;
    }

    /** The filter as query fields, for links that keep it. */
    public function toQuery(): array
    {
        $query = [];
        foreach (['doc', 'ver', 'from', 'to', 'terminal', 'worker', 'key'] as $field) {
            if ($this->$field !== '') {
                $query[$field] = $this->$field;
            }
        }
        foreach ($this->flags as $flag) {
            $query[$flag] = '1';
        }
        if ($this->ascending) {
            $query['order'] = 'asc';
        }
        return $query;
    }

    /**
     * The WHERE conditions and their bound values. Documents are found by the hash of their
     * bytes, so the index serves any length.
     * @return array{0: list<string>, 1: list<mixed>}
     */
    public function conditions(): array
    {
        $where = [];
        $values = [];
        if ($this->doc !== '' && $this->ver !== '') {
            $where[] = 'DocVerKey = ?';
            $values[] = RecordRepository::docVerKey($this->doc, $this->ver);
        } elseif ($this->doc !== '') {
            $where[] = 'DocKey = ?';
            $values[] = hash('sha256', $this->doc, true);
        } elseif ($this->ver !== '') {
            $where[] = 'DocVer = ?';
            $values[] = $this->ver;
        }
        if ($this->from !== '') {
            $where[] = 'LastEntry >= ?';
            $values[] = $this->from . ' 00:00:00';
        }
        if ($this->to !== '') {
            $where[] = 'LastEntry < ? + INTERVAL 1 DAY';
            $values[] = $this->to . ' 00:00:00';
        }
        if ($this->terminal !== '') {
            $where[] = 'TerminalID = ?';
            $values[] = $this->terminal;
        }
        if ($this->worker !== '') {
            $where[] = 'Worker = ?';
            $values[] = $this->worker;
        }
        if ($this->key !== '') {
            // A text anywhere in the key: its LIKE wildcards are escaped, so they match themselves.
            $where[] = "KeyDat LIKE ? ESCAPE '!'";
            $values[] = '%' . strtr($this->key, ['!' => '!!', '%' => '!%', '_' => '!_']) . '%';
        }
        foreach ($this->flags as $flag) {
            $where[] = self::FLAGS[$flag] . ' = 1';
        }
        return [$where, $values];
    }
}
