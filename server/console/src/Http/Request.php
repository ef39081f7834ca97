<?php

declare(strict_types=1);

namespace Velmora\Console\Http;

// What an action reads of a request: the method, the path, and the query and form fields as
// texts (an array where a text was expected reads as empty).
final class Request
{
    public function __construct(
        public readonly string $method,
        public readonly string $path,
        private readonly array $query,
        private readonly array $form,
        public readonly bool $https = false,
    ) {
    }

    public static function fromGlobals(): self
    {
        $path = parse_url($_SERVER['REQUEST_URI'] ?? '/', PHP_URL_PATH);
        return new self(strtoupper($_SERVER['REQUEST_METHOD'] ?? 'GET'),
            is_string($path) ? $path : '/', $_GET, $_POST,
            ($_SERVER['HTTPS'] ?? '') !== '' && ($_SERVER['HTTPS'] ?? '') !== 'off');
    }

    public function query(string $name, string $default = ''): string
    {
        $value = $this->query[$name] ?? $default;
        return is_string($value) ? $value : $default;
    }

    public function form(string $name, string $default = ''): string
    {
        $value = $this->form[$name] ?? $default;
        return is_string($value) ? $value : $default;
    }

    public function queryFields(): array
    {
        return array_filter($this->query, 'is_string');
    }
}
